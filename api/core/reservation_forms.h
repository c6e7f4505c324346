#pragma once
// The named reservation forms: (name, force, mode) of Qo_SetupPortStatus.
#define QO_RESERVATION_FORMS(X)             \
  X(LockPortStatus, 0, 1)                   \
  X(ForceLockPortStatus, 1, 1)              \
  X(UnLockPortStatus, 0, 0)                 \
  X(ForceUnLockPortStatus, 1, 0)            \
  X(ForceUnLockPortQuery, 1, 2)             \
  X(ForceUnLockPortResponse, 1, 3)
