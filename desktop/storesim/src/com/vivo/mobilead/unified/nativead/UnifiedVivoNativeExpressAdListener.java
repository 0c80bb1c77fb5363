package com.vivo.mobilead.unified.nativead;

import com.vivo.mobilead.unified.base.VivoAdError;

public interface UnifiedVivoNativeExpressAdListener {
    void onAdReady(VivoNativeExpressView vivoNativeExpressView);

    void onAdFailed(VivoAdError vivoAdError);

    void onAdClick(VivoNativeExpressView vivoNativeExpressView);

    void onAdShow(VivoNativeExpressView vivoNativeExpressView);

    void onAdClose(VivoNativeExpressView vivoNativeExpressView);
}
