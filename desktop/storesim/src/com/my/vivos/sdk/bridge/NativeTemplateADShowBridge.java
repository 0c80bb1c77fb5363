package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.nativead.UnifiedVivoNativeExpressAdListener;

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
        ad.load(activity, UnifiedVivoNativeExpressAdListener.class, listener);
    }

    public void ShowAD() {
        ad.show();
    }

    public void DestroyAD() {
        ad.destroy();
    }
}
