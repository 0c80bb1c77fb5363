package com.storelayer.bridge;

/** A native action as a Runnable; the native side makes sure it runs once. */
public final class NativeRunnable implements Runnable {
    private final long handle;

    private NativeRunnable(long handle) {
        this.handle = handle;
    }

    static Runnable create(long handle) {
        NativeRunnable runnable = new NativeRunnable(handle);
        NativeCleaner.register(runnable, handle);
        return runnable;
    }

    @Override
    public void run() {
        runNative(handle);
    }

    @Override
    public String toString() {
        return "NativeRunnable@" + Integer.toHexString(System.identityHashCode(this));
    }

    private native void runNative(long handle);
}
