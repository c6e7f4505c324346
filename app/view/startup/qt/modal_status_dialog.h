#pragma once
// The modal status window lives in the shell.
#include "qo/shell/modal_status_dialog.h"
