// Resource numbers of Postvane.rc.
#pragma once

#define IDI_PROGRAM 1
#define IDI_LOGO_OPEN 20
#define IDI_LOGO_CLOSED 50
