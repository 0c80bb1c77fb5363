package com.vivo.unionsdk.open;

/** Outcome of a real-name (anti-addiction) query. */
public interface VivoRealNameInfoCallback {
    void onGetRealNameInfoSucc(boolean isRealName, int age);

    void onGetRealNameInfoFailed();
}
