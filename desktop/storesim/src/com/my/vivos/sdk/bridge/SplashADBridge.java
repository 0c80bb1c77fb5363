package com.my.vivos.sdk.bridge;

import android.app.Activity;
import android.view.View;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.AdListenerAdapter;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.base.VivoAdError;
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
        private final UnifiedVivoSplashAdListener listener;

        Adapter(UnifiedVivoSplashAdListener listener) {
            this.listener = listener;
        }

        @Override
        public Class<?> listenerType() {
            return UnifiedVivoSplashAdListener.class;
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
                case "skip":
                    listener.onAdSkip();
                    break;
                case "timeover":
                    listener.onAdTimeOver();
                    break;
                default:
                    throw new IllegalArgumentException(
                            "UnifiedVivoSplashAdListener has no event " + event);
            }
        }
    }
}
