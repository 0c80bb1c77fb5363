package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.AdListenerAdapter;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.base.VivoAdError;
import com.vivo.mobilead.unified.interstitial.UnifiedVivoInterstitialAdListener;

/** Interstitial video ads: one bridge object per ad unit, backed by the simulator. */
public class InterstitialVideoADShowBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.INTERSTITIAL_VIDEO, this);

    public InterstitialVideoADShowBridge() {}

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
        ad.load(activity, listener == null ? null : new Adapter(listener));
    }

    public void ShowAD() {
        ad.record("ShowAD", new Class<?>[0]);
        ad.show();
    }

    public void DestroyAD() {
        ad.record("DestroyAD", new Class<?>[0]);
        ad.destroy();
    }

    private static final class Adapter implements AdListenerAdapter {
        private final UnifiedVivoInterstitialAdListener listener;

        Adapter(UnifiedVivoInterstitialAdListener listener) {
            this.listener = listener;
        }

        @Override
        public Class<?> listenerType() {
            return UnifiedVivoInterstitialAdListener.class;
        }

        @Override
        public void deliver(String event, Object view, VivoAdError error) {
            switch (event) {
                case "ready":
                    listener.onAdReady();
                    break;
                case "failed":
                    listener.onAdFailed(error);
                    break;
                case "show":
                    listener.onAdShow();
                    break;
                case "click":
                    listener.onAdClick();
                    break;
                case "close":
                    listener.onAdClose();
                    break;
                default:
                    throw new IllegalArgumentException(
                            "UnifiedVivoInterstitialAdListener has no event " + event);
            }
        }
    }
}
