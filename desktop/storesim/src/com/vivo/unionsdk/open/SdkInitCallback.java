package com.vivo.unionsdk.open;

/** Told when the base SDK has finished starting. */
public interface SdkInitCallback {
    void onInitFinished();
}
