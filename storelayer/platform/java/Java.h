#pragma once

// The Java bridge in one include.
#include "storelayer/platform/java/JArg.h"
#include "storelayer/platform/java/JClassRef.h"
#include "storelayer/platform/java/JInterfaceProxy.h"
#include "storelayer/platform/java/JObjectRef.h"
#include "storelayer/platform/java/JRunnable.h"
#include "storelayer/platform/java/JavaError.h"
#include "storelayer/platform/java/JavaVM.h"
#include "storelayer/platform/java/LiveCounts.h"
#include "storelayer/platform/java/PreparedCall.h"
