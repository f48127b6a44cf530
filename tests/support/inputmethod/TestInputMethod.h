#pragma once

#include "TestInputContext.h"

#include <QtPlugin>

// A test program that includes this gets the test input context as its platform's input method,
// in place of none on the offscreen platform. The program must run with QT_IM_MODULE=brenmo-test
// (set before its application object exists); TestInputContext::instance() is then the context.
Q_IMPORT_PLUGIN(TestInputMethodPlugin)
