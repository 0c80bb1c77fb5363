package com.storelayer.desktop;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/**
 * What the host's frame loop reads and writes every frame without calling into Java: a few
 * longs in a direct buffer that native code holds the address of. With them a frame in which
 * nothing was posted to a looper since the store last moved its time, and in which no store
 * event is due, skips the call that moves the store's time on; the store then takes its time
 * from FRAME_MILLIS.
 *
 * Each slot is written whole by one thread at a time (under a lock, or by the host's loop
 * thread alone), at offsets aligned to 8 bytes.
 */
public final class FrameGate {
    /** Actions posted to any looper so far. */
    public static final int POSTS = 0;
    /** The deadline of the store's earliest undelivered event; Long.MAX_VALUE when none. */
    public static final int STORE_DUE = 8;
    /** The virtual time of the last frame that skipped the store's call; written by the host. */
    public static final int FRAME_MILLIS = 16;

    private static final ByteBuffer SLOTS =
            ByteBuffer.allocateDirect(24).order(ByteOrder.nativeOrder());

    static {
        reset();
    }

    private FrameGate() {}

    /** The buffer, for the host's native side (GetDirectBufferAddress). */
    public static ByteBuffer slots() {
        return SLOTS;
    }

    /** A new run: nothing posted yet, nothing due, time 0. */
    public static synchronized void reset() {
        SLOTS.putLong(POSTS, 0);
        SLOTS.putLong(STORE_DUE, Long.MAX_VALUE);
        SLOTS.putLong(FRAME_MILLIS, 0);
    }

    static synchronized void posted() {
        SLOTS.putLong(POSTS, SLOTS.getLong(POSTS) + 1);
    }

    /** The store's earliest deadline changed (called under the store's lock). */
    public static void storeDue(long deadline) {
        SLOTS.putLong(STORE_DUE, deadline);
    }

    /** The virtual time of the frame running now, as far as the store's call was skipped. */
    public static long frameMillis() {
        return SLOTS.getLong(FRAME_MILLIS);
    }
}
