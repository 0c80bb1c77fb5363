package com.vivo.unionsdk.open;

/** Outcome of the account login started with the base SDK. */
public interface VivoAccountCallback {
    void onVivoAccountLogin(String userName, String uid, String authToken);

    void onVivoAccountLogout(int code);

    void onVivoAccountLoginCancel();
}
