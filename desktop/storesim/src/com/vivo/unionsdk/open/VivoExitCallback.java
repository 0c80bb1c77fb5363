package com.vivo.unionsdk.open;

/** The player's answer to the store's exit dialog. */
public interface VivoExitCallback {
    void onExitCancel();

    void onExitConfirm();
}
