package com.my.vivos.sdk.bridge;

import android.app.Activity;
import android.view.View;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.AdListenerAdapter;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.banner.UnifiedVivoBannerAdListener;
import com.vivo.mobilead.unified.base.VivoAdError;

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
        private final UnifiedVivoBannerAdListener listener;

        Adapter(UnifiedVivoBannerAdListener listener) {
            this.listener = listener;
        }

        @Override
        public Class<?> listenerType() {
            return UnifiedVivoBannerAdListener.class;
        }

        @Override
        public void deliver(String event, Object view, VivoAdError error) {
            switch (event) {
                case "ready":
                    listener.onAdReady((View) view);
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
                            "UnifiedVivoBannerAdListener has no event " + event);
            }
        }
    }
}
