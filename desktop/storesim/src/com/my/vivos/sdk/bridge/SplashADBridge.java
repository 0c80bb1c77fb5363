package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.splash.UnifiedVivoSplashAdListener;

/** Splash ads: one bridge object per ad unit, backed by the simulator. */
public class SplashADBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.SPLASH, this);

    public SplashADBridge() {}

    public void LoadAD(
            Activity activity,
            String posId,
            int fetchTimeout,
            int portraitOrLandscape,
            UnifiedVivoSplashAdListener listener) {
        ad.record("LoadAD",
                new Class<?>[] {
                    Activity.class,
                    String.class,
                    int.class,
                    int.class,
                    UnifiedVivoSplashAdListener.class},
                activity, posId, fetchTimeout, portraitOrLandscape, listener);
        ad.load(activity, UnifiedVivoSplashAdListener.class, listener);
    }

    public void ShowAD() {
        ad.show();
    }

    public void DestroyAD() {
        ad.destroy();
    }
}
