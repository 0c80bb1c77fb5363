package com.vivo.mobilead.unified.banner;

import android.view.View;
import com.vivo.mobilead.unified.base.VivoAdError;

public interface UnifiedVivoBannerAdListener {
    void onAdShow();

    void onAdFailed(VivoAdError vivoAdError);

    void onAdReady(View view);

    void onAdClick();

    void onAdClose();
}
