package com.storelayer.storesim;

import com.vivo.mobilead.unified.base.VivoAdError;

/** Calls one ad kind's listener interface for the simulator's ad events. */
public interface AdListenerAdapter {
    /** The listener interface, for the records. */
    Class<?> listenerType();

    /**
     * `event` is one of ready, failed, show, click, close, skip, timeover, reward; `view` is the
     * ad's view where the kind's listener passes one, `error` the error of failed.
     */
    void deliver(String event, Object view, VivoAdError error);
}
