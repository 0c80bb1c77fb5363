package com.storelayer.bridge;

/** A C++ exception raised while native code ran on behalf of a Java caller. */
public final class NativeException extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public NativeException(String message) {
        super(message);
    }
}
