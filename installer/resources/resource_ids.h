// Numbers of Rigwell's resources other than its texts.
#pragma once

#define IDI_RIGWELL 100
