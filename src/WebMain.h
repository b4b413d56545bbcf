#pragma once
#include "application/MainApplication.h"

// The running browser game, for the test build's probe; none before it starts and after it ends.
MainApplication* webApplication();
