package com.my.vivos.sdk.bridge;

import android.app.Activity;
import com.storelayer.storesim.SimulatedBaseSdk;
import com.vivo.mobilead.manager.VInitCallback;
import com.vivo.unionsdk.open.VivoAccountCallback;
import com.vivo.unionsdk.open.VivoExitCallback;
import com.vivo.unionsdk.open.VivoRealNameInfoCallback;

/** Entry points of the store's base SDK and the ad SDK start-up, backed by the simulator. */
public final class VivoSDKInitializer {
    private VivoSDKInitializer() {}

    public static void InitBaseSDK(Activity activity, VivoAccountCallback callback) {
        SimulatedBaseSdk.initBaseSDK(activity, callback);
    }

    public static void InitBaseSDK_NoLogin(Activity activity) {
        SimulatedBaseSdk.initBaseSDKNoLogin(activity);
    }

    public static void InitADSDK(Activity activity, String mediaId, boolean isDebugMode,
            VInitCallback callback) {
        SimulatedBaseSdk.initADSDK(activity, mediaId, isDebugMode, callback);
    }

    public static void ExitGame(Activity activity, VivoExitCallback callback) {
        SimulatedBaseSdk.exitGame(activity, callback);
    }

    public static void RealNameInfo(Activity activity, VivoRealNameInfoCallback callback) {
        SimulatedBaseSdk.realNameInfo(activity, callback);
    }

    public static void JumpGameCenter(Activity activity) {
        SimulatedBaseSdk.jumpGameCenter(activity);
    }
}
