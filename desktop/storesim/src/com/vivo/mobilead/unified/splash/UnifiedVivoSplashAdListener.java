package com.vivo.mobilead.unified.splash;

import android.view.View;
import com.vivo.mobilead.unified.base.VivoAdError;

public interface UnifiedVivoSplashAdListener {
    void onAdShow();

    void onAdFailed(VivoAdError vivoAdError);

    void onAdReady(View view);

    void onAdClick();

    void onAdSkip();

    void onAdTimeOver();
}
