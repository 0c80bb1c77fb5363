package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener;

/** Interstitial ads: one bridge object per ad unit, backed by the simulator. */
public class InterstitialADShowBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.INTERSTITIAL, this);

    public InterstitialADShowBridge() {}

    public void LoadAD(
            Activity activity,
            String posId,
            int fetchTimeout,
            UnifiedVivoInterstitialAdListener listener) {
        ad.record("LoadAD",
                new Class<?>[] {
                    Activity.class,
                    String.class,
                    int.class,
                    UnifiedVivoInterstitialAdListener.class},
                activity, posId, fetchTimeout, listener);
        ad.load(activity, UnifiedVivoInterstitialAdListener.class, listener);
    }

    public void ShowAD() {
        ad.show();
    }

    public void DestroyAD() {
        ad.destroy();
    }
}
