package com.vivo.mobilead.unified.interstitial;

import com.vivo.mobilead.unified.base.VivoAdError;

/** Serves both the interstitial and the interstitial video ads. */
public interface UnifiedVivoInterstitialAdListener {
    void onAdReady();

    void onAdFailed(VivoAdError vivoAdError);

    void onAdClick();

    void onAdShow();

    void onAdClose();
}
