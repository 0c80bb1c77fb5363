package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.AdListenerAdapter;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.base.VivoAdError;
import com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener;
import com.vivo.mobilead.unified.nativead.VivoNativeExpressView;

/** Native template ads: one bridge object per ad unit, backed by the simulator. */
public class NativeTemplateADShowBridge {
    private final SimulatedAd ad = new SimulatedAd(AdKind.NATIVE_TEMPLATE, this);

    public NativeTemplateADShowBridge() {}

    public void LoadAD(
            Activity activity,
            String posId,
            int videoPolicy,
            int[] adPos,
            boolean isHorizontal,
            int fetchTimeout,
            UnifiedVivoNativeExpressAdListener listener) {
        ad.record("LoadAD",
                new Class<?>[] {
                    Activity.class,
                    String.class,
                    int.class,
                    int[].class,
                    boolean.class,
                    int.class,
                    UnifiedVivoNativeExpressAdListener.class},
                activity, posId, videoPolicy, adPos, isHorizontal, fetchTimeout, listener);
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
        private final UnifiedVivoNativeExpressAdListener listener;

        Adapter(UnifiedVivoNativeExpressAdListener listener) {
            this.listener = listener;
        }

        @Override
        public Class<?> listenerType() {
            return UnifiedVivoNativeExpressAdListener.class;
        }

        @Override
        public void deliver(String event, Object view, VivoAdError error) {
            switch (event) {
                case "ready":
                    listener.onAdReady((VivoNativeExpressView) view);
                    break;
                case "failed":
                    listener.onAdFailed(error);
                    break;
                case "show":
                    listener.onAdShow((VivoNativeExpressView) view);
                    break;
                case "click":
                    listener.onAdClick((VivoNativeExpressView) view);
                    break;
                case "close":
                    listener.onAdClose((VivoNativeExpressView) view);
                    break;
                default:
                    throw new IllegalArgumentException(
                            "UnifiedVivoNativeExpressAdListener has no event " + event);
            }
        }
    }
}
