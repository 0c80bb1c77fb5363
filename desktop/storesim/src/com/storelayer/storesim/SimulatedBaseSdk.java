package com.storelayer.storesim;

import android.app.Activity;
import com.vivo.mobilead.manager.VInitCallback;
import com.vivo.mobilead.unified.base.VivoAdError;
import com.vivo.unionsdk.open.VivoAccountCallback;
import com.vivo.unionsdk.open.VivoExitCallback;
import com.vivo.unionsdk.open.VivoRealNameInfoCallback;

/** The base and ad-initialisation SDK calls: each is recorded and answered as scripted. */
public final class SimulatedBaseSdk {
    public static final String INITIALIZER = "com.my.vivos.sdk.bridge.VivoSDKInitializer";

    private SimulatedBaseSdk() {}

    public static void initBaseSDK(Activity activity, VivoAccountCallback callback) {
        record("InitBaseSDK", types(Activity.class, VivoAccountCallback.class), activity, callback);
        if (callback == null) return;
        Answer answer = StoreSimulator.nextAnswer("account");
        switch (answer.what) {
            case LOGIN: {
                String[] t = answer.texts;
                tell(answer, VivoAccountCallback.class, "onVivoAccountLogin",
                        types(String.class, String.class, String.class), args(t[0], t[1], t[2]),
                        () -> callback.onVivoAccountLogin(t[0], t[1], t[2]));
                break;
            }
            case LOGIN_CANCEL:
                tell(answer, VivoAccountCallback.class, "onVivoAccountLoginCancel", types(), args(),
                        callback::onVivoAccountLoginCancel);
                break;
            case LOGOUT:
                tell(answer, VivoAccountCallback.class, "onVivoAccountLogout", types(int.class),
                        args(answer.code), () -> callback.onVivoAccountLogout(answer.code));
                break;
            default:
                throw new IllegalStateException("not an account answer: " + answer.what);
        }
    }

    public static void initBaseSDKNoLogin(Activity activity) {
        record("InitBaseSDK_NoLogin", types(Activity.class), activity);
    }

    public static void initADSDK(Activity activity, String mediaId, boolean isDebugMode,
            VInitCallback callback) {
        record("InitADSDK", types(Activity.class, String.class, boolean.class, VInitCallback.class),
                activity, mediaId, isDebugMode, callback);
        if (callback == null) return;
        Answer answer = StoreSimulator.nextAnswer("adInit");
        switch (answer.what) {
            case SUCCESS:
                tell(answer, VInitCallback.class, "suceess", types(), args(), callback::suceess);
                break;
            case FAILURE: {
                VivoAdError error = new VivoAdError(answer.code, answer.msg);
                tell(answer, VInitCallback.class, "failed", types(VivoAdError.class), args(error),
                        () -> callback.failed(error));
                break;
            }
            case FAILURE_NULL:
                tell(answer, VInitCallback.class, "failed", types(VivoAdError.class),
                        args((Object) null), () -> callback.failed(null));
                break;
            default:
                throw new IllegalStateException("not an ad start-up answer: " + answer.what);
        }
    }

    public static void exitGame(Activity activity, VivoExitCallback callback) {
        record("ExitGame", types(Activity.class, VivoExitCallback.class), activity, callback);
        if (callback == null) return;
        Answer answer = StoreSimulator.nextAnswer("exit");
        switch (answer.what) {
            case EXIT_CONFIRM:
                tell(answer, VivoExitCallback.class, "onExitConfirm", types(), args(),
                        callback::onExitConfirm);
                break;
            case EXIT_CANCEL:
                tell(answer, VivoExitCallback.class, "onExitCancel", types(), args(),
                        callback::onExitCancel);
                break;
            case NONE:
                break;
            default:
                throw new IllegalStateException("not an exit answer: " + answer.what);
        }
    }

    public static void realNameInfo(Activity activity, VivoRealNameInfoCallback callback) {
        record("RealNameInfo", types(Activity.class, VivoRealNameInfoCallback.class), activity,
                callback);
        if (callback == null) return;
        Answer answer = StoreSimulator.nextAnswer("realName");
        switch (answer.what) {
            case REAL_NAME:
                tell(answer, VivoRealNameInfoCallback.class, "onGetRealNameInfoSucc",
                        types(boolean.class, int.class), args(answer.flag, answer.code),
                        () -> callback.onGetRealNameInfoSucc(answer.flag, answer.code));
                break;
            case REAL_NAME_FAILED:
                tell(answer, VivoRealNameInfoCallback.class, "onGetRealNameInfoFailed", types(),
                        args(), callback::onGetRealNameInfoFailed);
                break;
            default:
                throw new IllegalStateException("not a real-name answer: " + answer.what);
        }
    }

    public static void jumpGameCenter(Activity activity) {
        record("JumpGameCenter", types(Activity.class), activity);
    }

    private static void record(String method, Class<?>[] types, Object... args) {
        StoreSimulator.record(INITIALIZER, "", method, types, args);
    }

    private static void tell(Answer answer, Class<?> listener, String method, Class<?>[] types,
            Object[] args, Runnable call) {
        StoreSimulator.schedule(
                answer.latencyMillis, null, listener, "", method, types, args, call);
    }

    private static Class<?>[] types(Class<?>... types) {
        return types;
    }

    private static Object[] args(Object... args) {
        return args;
    }
}
