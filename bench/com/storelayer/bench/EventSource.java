package com.storelayer.bench;

/** Java senders of events into native code: through a listener proxy or a plain native. */
public final class EventSource {
    private EventSource() {}

    public interface Listener {
        void onEvent(int value);
    }

    public static void fire(Listener listener, int count) {
        for (int i = 0; i < count; i++) listener.onEvent(i);
    }

    public static void fireNative(int count) {
        for (int i = 0; i < count; i++) nativeEvent(i);
    }

    /** The same loop into a native that counts on its own thread: what threads can do at all. */
    public static void fireNativeCounted(int count) {
        for (int i = 0; i < count; i++) nativeCounted();
    }

    private static native void nativeEvent(int value);

    private static native void nativeCounted();
}
