// Numbers of Rigwell's resources other than its texts.
#pragma once

#define IDI_RIGWELL 100
// The picture of frmBegin's install button.
#define IDB_INSTALL 101
