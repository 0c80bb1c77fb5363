package com.storelayer.test;

/** Raises Java exceptions for the bridge tests. */
public final class Thrower {
    private Thrower() {}

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    public static void failWithoutMessage() {
        throw new UnsupportedOperationException();
    }

    /** Calls the runnable and returns what it threw, or null. */
    public static Throwable callCatching(Runnable action) {
        try {
            action.run();
            return null;
        } catch (Throwable t) {
            return t;
        }
    }
}
