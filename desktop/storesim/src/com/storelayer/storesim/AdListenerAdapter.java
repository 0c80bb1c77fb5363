package com.storelayer.storesim;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.UndeclaredThrowableException;

/**
 * One ad listener and the interface it was handed in as. An event is delivered by calling the
 * very listener method the simulator records for it, so the record and the call cannot differ.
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

    /** Calls `method(types)` of the interface; what the listener throws reaches the caller. */
    void call(String method, Class<?>[] types, Object[] args) {
        Method target;
        try {
            target = type.getMethod(method, types);
        } catch (NoSuchMethodException e) {
            throw new IllegalArgumentException(
                    type.getSimpleName() + " has no method " + method, e);
        }
        try {
            target.invoke(listener, args);
        } catch (IllegalAccessException e) {
            throw new IllegalStateException("cannot call " + type.getSimpleName() + "." + method,
                    e);
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof RuntimeException) throw (RuntimeException) cause;
            if (cause instanceof Error) throw (Error) cause;
            throw new UndeclaredThrowableException(cause);
        }
    }
}
