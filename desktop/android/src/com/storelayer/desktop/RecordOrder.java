package com.storelayer.desktop;

import java.util.concurrent.atomic.AtomicLong;

/**
 * One order for every record of a desktop run (store calls and events, log lines, UI-thread
 * failures, the simulator's own steps), so that a timeline can be merged by it.
 *
 * A stamp is the current epoch in its high 32 bits and one global sequence number in its low
 * 32 bits. The epoch moves on only at moments when every thread but the one waiting is idle
 * (the store's deliveries and the host's waits for the UI thread mark them), so inside one
 * epoch at most one driving thread and the UI thread run. Ordering by epoch, then by thread
 * (the driving one first: the UI thread runs only what it posted), then by sequence, gives the
 * same order on every run and puts each cause before its effects.
 */
public final class RecordOrder {
    private static final AtomicLong SEQUENCE = new AtomicLong();
    private static volatile long epoch;
    private static volatile long virtualMillis;

    private RecordOrder() {}

    /** The stamp of a record made now. */
    public static long next() {
        return (epoch << 32) | (SEQUENCE.incrementAndGet() & 0xFFFFFFFFL);
    }

    /** Every other thread is idle: what follows belongs to a new epoch. */
    public static void boundary() {
        epoch = epoch + 1;
    }

    /** The store simulator's virtual time, for records made outside it. */
    public static long virtualMillis() {
        return Math.max(virtualMillis, FrameGate.frameMillis());
    }

    public static void setVirtualMillis(long millis) {
        virtualMillis = millis;
    }

    public static void reset() {
        SEQUENCE.set(0);
        epoch = 0;
        virtualMillis = 0;
    }
}
