#pragma once
#include "game/common/Kernel.h"
