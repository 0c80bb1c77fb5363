#pragma once

// The Java bridge in one include.
#include "platform/java/JArg.h"
#include "platform/java/JClassRef.h"
#include "platform/java/JInterfaceProxy.h"
#include "platform/java/JObjectRef.h"
#include "platform/java/JRunnable.h"
#include "platform/java/JavaError.h"
#include "platform/java/JavaVM.h"
#include "platform/java/LiveCounts.h"
#include "platform/java/PreparedCall.h"
