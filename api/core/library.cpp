#include "qoapi.h"
