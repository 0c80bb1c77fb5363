package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener;

/** Banner ads: one bridge object per ad unit, backed by the simulator. */
public class BannerADShowBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.BANNER, this);

    public BannerADShowBridge() {}

    public void LoadAD(
            Activity activity,
            String posId,
            int fetchTimeout,
            boolean isHorizontal,
            UnifiedVivoBannerAdListener listener) {
        ad.record("LoadAD",
                new Class<?>[] {
                    Activity.class,
                    String.class,
                    int.class,
                    boolean.class,
                    UnifiedVivoBannerAdListener.class},
                activity, posId, fetchTimeout, isHorizontal, listener);
        ad.load(activity, UnifiedVivoBannerAdListener.class, listener);
    }

    public void ShowAD() {
        ad.show();
    }

    public void DestroyAD() {
        ad.destroy();
    }
}
