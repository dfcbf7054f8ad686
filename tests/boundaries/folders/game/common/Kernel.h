#pragma once
// Planted back-edge: the kernel includes a subsystem above it.
#include "game/ui/Panel.h"
