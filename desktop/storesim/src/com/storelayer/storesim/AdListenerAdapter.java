package com.storelayer.storesim;

import com.vivo.mobilead.unified.base.VivoAdError;

/**
 * One ad listener and the interface it was handed in as. An event is delivered through the
 * declared event the simulator records for it, so the record and the call cannot differ.
 */
final class AdListenerAdapter {
    private final Class<?> type;
    private final Object listener;

    AdListenerAdapter(Class<?> type, Object listener) {
        this.type = type;
        this.listener = listener;
    }

    /** The listener interface, for the records. */
    Class<?> listenerType() {
        return type;
    }

    /** The interface's event `name`; IllegalArgumentException when it declares none. */
    AdListenerEvents.Event event(String name) {
        return AdListenerEvents.of(type, name);
    }

    /** Calls `event`'s method; what the listener throws reaches the caller. */
    void deliver(AdListenerEvents.Event event, Object view, VivoAdError error) {
        event.deliver(listener, view, error);
    }
}
