package com.storelayer.bridge;

import java.lang.ref.PhantomReference;
import java.lang.ref.ReferenceQueue;
import java.util.Collections;
import java.util.HashSet;
import java.util.Set;

/**
 * Releases native handles after the Java objects that use them have been collected. One daemon
 * thread drains a phantom-reference queue, so the JVM can still exit.
 */
final class NativeCleaner {
    private static final ReferenceQueue<Object> queue = new ReferenceQueue<Object>();
    private static final Set<HandleReference> pending =
            Collections.synchronizedSet(new HashSet<HandleReference>());
    private static Thread thread;

    private NativeCleaner() {}

    private static final class HandleReference extends PhantomReference<Object> {
        final long handle;

        HandleReference(Object owner, long handle) {
            super(owner, queue);
            this.handle = handle;
        }
    }

    static void register(Object owner, long handle) {
        pending.add(new HandleReference(owner, handle));
        startThread();
    }

    /** Handles whose Java owners have not been collected and released yet. */
    static int pendingCount() {
        return pending.size();
    }

    private static synchronized void startThread() {
        if (thread != null) {
            return;
        }
        thread = new Thread(new Runnable() {
            @Override
            public void run() {
                drain();
            }
        }, "storelayer-cleaner");
        thread.setDaemon(true);
        thread.start();
    }

    private static void drain() {
        for (;;) {
            HandleReference reference;
            try {
                reference = (HandleReference) queue.remove();
            } catch (InterruptedException e) {
                continue;
            }
            pending.remove(reference);
            release(reference.handle);
        }
    }

    private static native void release(long handle);
}
