#pragma once

// Native listeners for the ad SDK, one per listener interface, generated from the store's
// listener declaration (java/gen/StoreListeners.txt) over AdListener (AdListener.h):
// UnifiedVivoBannerAdListener, UnifiedVivoInterstitialAdListener,
// UnifiedVivoNativeExpressAdListener, UnifiedVivoRewardVideoAdListener and
// UnifiedVivoSplashAdListener.
//
// Each has an event per method, named after it (method name + "Callback"); the bridge
// dispatches a Java call to the private method of the same name, which runs that event's
// handlers on the calling Java thread. View arguments pass through as the handle Java gave;
// onAdFailed wraps the Java error before it reads its event, so the wrapper exists even when
// nobody listens, and a null error gives a wrapper holding none. Each dispatcher is one Raise
// of its event; none catches or logs. DeclaredEvents() lists a class's events as declared.

#include "storelayer/javabridge/AdListenerClasses.h"  // IWYU pragma: export
