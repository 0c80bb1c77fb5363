package com.storelayer.stress;

import android.app.Activity;
import android.view.View;
import com.storelayer.storesim.AdDriver;
import com.storelayer.storesim.AdListenerEvents;
import com.storelayer.storesim.AdKind;
import com.storelayer.storesim.SimulatedAd;
import com.vivo.mobilead.unified.base.VivoAdError;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collections;
import java.util.EnumMap;
import java.util.HashSet;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.Set;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;

/**
 * A busy store SDK for stress runs: it answers every ad load of the simulated store (see
 * AdDriver) on a pool of its own threads, in real time. A load fails or becomes ready; a
 * ShowAD plays the oldest ready ad of that bridge object (or fails with "not ready"), step by
 * step, each step on whichever pool thread is free, while stray clicks hit the same listener
 * concurrently. What a load's play will be is drawn when the load arrives, from a
 * seeded generator. An event declared to end the load (failure, close, skip, time-over) ends
 * it and the driver drops its listener, as the SDK does. It counts every event it delivers.
 */
public final class StressDriver implements AdDriver {
    public static final String THREAD_PREFIX = "vivo-sdk-stress-";
    public static final int NOT_READY_CODE = 40210;
    public static final int NO_FILL_CODE = 40218;
    private static final List<String> EVENTS = AdListenerEvents.NAMES;

    private final ExecutorService pool;
    private final Random random;
    private final AtomicInteger inFlight = new AtomicInteger();
    private final AtomicLong delivered = new AtomicLong();
    private final AtomicInteger delivering = new AtomicInteger();
    private final AtomicInteger mostAtOnce = new AtomicInteger();
    private final Set<String> threadsUsed = Collections.synchronizedSet(new HashSet<String>());
    private final Map<AdKind, AtomicLong[]> counts = new EnumMap<>(AdKind.class);
    private final Map<AdKind, AtomicLong> loads = new EnumMap<>(AdKind.class);
    private final Map<AdKind, AtomicLong> shows = new EnumMap<>(AdKind.class);
    private final List<String> failures = Collections.synchronizedList(new ArrayList<String>());

    // Guarded by `this`.
    private final Map<SimulatedAd, ArrayDeque<Load>> readyByAd = new IdentityHashMap<>();
    private final Map<SimulatedAd, Load> latestByAd = new IdentityHashMap<>();
    private final List<Load> allLoads = new ArrayList<>();
    private final List<Load> rewardLoads = new ArrayList<>();

    public StressDriver(int threads, long seed) {
        AtomicInteger serial = new AtomicInteger();
        pool = Executors.newFixedThreadPool(threads, task -> {
            Thread thread = new Thread(task, THREAD_PREFIX + serial.incrementAndGet());
            thread.setDaemon(true);
            return thread;
        });
        random = new Random(seed);
        for (AdKind kind : AdKind.values()) {
            AtomicLong[] perEvent = new AtomicLong[EVENTS.size()];
            for (int i = 0; i < perEvent.length; i++) perEvent[i] = new AtomicLong();
            counts.put(kind, perEvent);
            loads.put(kind, new AtomicLong());
            shows.put(kind, new AtomicLong());
        }
    }

    /** One ad load and what its player will do once it is shown. */
    private static final class Load {
        final AdKind kind;
        final SimulatedAd ad;
        final View view;
        final boolean fails;
        final boolean nullError;
        final List<String> play;
        final int strayClicks;
        final AtomicInteger rewards = new AtomicInteger();
        volatile Object listener; // null once the SDK has dropped it

        Load(AdKind kind, SimulatedAd ad, View view, Object listener, boolean fails,
                boolean nullError, List<String> play, int strayClicks) {
            this.kind = kind;
            this.ad = ad;
            this.view = view;
            this.listener = listener;
            this.fails = fails;
            this.nullError = nullError;
            this.play = play;
            this.strayClicks = strayClicks;
        }
    }

    // ---- AdDriver: called on the Android UI thread -------------------------------------------

    @Override
    public void load(SimulatedAd ad, AdKind kind, Activity activity, Object listener) {
        loads.get(kind).incrementAndGet();
        Load load;
        synchronized (this) {
            boolean fails = random.nextInt(100) < failPercent(kind);
            boolean nullError = fails && random.nextInt(10) == 0;
            load = new Load(kind, ad, SimulatedAd.viewFor(kind, activity), listener, fails, nullError,
                    drawPlay(kind), random.nextInt(5));
            allLoads.add(load);
            if (kind == AdKind.REWARD_VIDEO) rewardLoads.add(load);
            latestByAd.put(ad, load);
        }
        if (listener == null) return;
        if (load.fails) {
            submit(load, Collections.singletonList("failed"), 0);
        } else {
            submit(load, Collections.singletonList("ready"), 0);
        }
    }

    @Override
    public void show(SimulatedAd ad) {
        shows.get(ad.kind()).incrementAndGet();
        Load ready;
        Load latest;
        synchronized (this) {
            ArrayDeque<Load> queue = readyByAd.get(ad);
            ready = queue == null ? null : queue.pollFirst();
            latest = latestByAd.get(ad);
        }
        if (ready == null) {
            if (latest != null) submit(latest, Collections.singletonList("notReady"), 0);
            return;
        }
        submit(ready, ready.play, 0);
        for (int i = 0; i < ready.strayClicks; i++) {
            submit(ready, Collections.singletonList("click"), 0);
        }
    }

    @Override
    public void destroy(SimulatedAd ad) {
        synchronized (this) {
            ArrayDeque<Load> queue = readyByAd.remove(ad);
            if (queue != null) {
                for (Load load : queue) load.listener = null;
            }
        }
    }

    // ---- controls and figures, for the native side ----------------------------------------

    /** Waits up to `timeoutMs` until no event is queued or being delivered. */
    public boolean awaitQuiet(long timeoutMs) throws InterruptedException {
        long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMs);
        while (inFlight.get() > 0) {
            if (System.nanoTime() > end) return false;
            Thread.sleep(1);
        }
        return true;
    }

    public int inFlight() {
        return inFlight.get();
    }

    /** Every listener call made so far. */
    public long delivered() {
        return delivered.get();
    }

    /** The most listener calls that were running at the same moment. */
    public int mostAtOnce() {
        return mostAtOnce.get();
    }

    /** How many of the pool's threads delivered events. */
    public int threadsUsed() {
        return threadsUsed.size();
    }

    /** ShowAD calls on one kind's bridge objects. */
    public long shows(String kind) {
        return shows.get(AdKind.byScriptName(kind)).get();
    }

    public long loads(String kind) {
        return loads.get(AdKind.byScriptName(kind)).get();
    }

    /** Listener calls of one event ("ready", "failed", "show", ...) on one kind's listeners. */
    public long count(String kind, String event) {
        return counts.get(AdKind.byScriptName(kind))[indexOf(event)].get();
    }

    /** Rewarded-video loads in the order they arrived, and the verifications each got. */
    public synchronized int rewardLoadCount() {
        return rewardLoads.size();
    }

    public synchronized int rewardVerifications(int index) {
        return rewardLoads.get(index).rewards.get();
    }

    /** Exceptions listeners threw back at the SDK, as "kind.event: exception". */
    public int failureCount() {
        return failures.size();
    }

    public String failure(int index) {
        return failures.get(index);
    }

    /** The SDK lets go of every listener and view it still holds. */
    public synchronized void dropAll() {
        for (Load load : allLoads) load.listener = null;
        allLoads.clear();
        rewardLoads.clear();
        readyByAd.clear();
        latestByAd.clear();
    }

    public void shutdown() throws InterruptedException {
        pool.shutdown();
        pool.awaitTermination(10, TimeUnit.SECONDS);
    }

    // ---- internals -------------------------------------------------------------------------

    private static int failPercent(AdKind kind) {
        return kind == AdKind.INTERSTITIAL ? 40 : 20;
    }

    private List<String> drawPlay(AdKind kind) {
        List<String> play = new ArrayList<>();
        play.add("show");
        if (random.nextInt(4) == 0) play.add("click");
        switch (kind) {
            case SPLASH:
                play.add(random.nextBoolean() ? "timeover" : "skip");
                break;
            case REWARD_VIDEO: {
                int draw = random.nextInt(10);
                int rewards = draw < 2 ? 0 : draw < 9 ? 1 : 2;
                for (int i = 0; i < rewards; i++) play.add("reward");
                play.add("close");
                break;
            }
            case BANNER:
            case NATIVE_TEMPLATE:
                if (random.nextBoolean()) play.add("close");
                break;
            default:
                play.add("close");
                break;
        }
        return play;
    }

    /** Delivers steps[index] on a pool thread, then queues the next step of the same load. */
    private void submit(Load load, List<String> steps, int index) {
        inFlight.incrementAndGet();
        pool.execute(() -> {
            try {
                deliver(load, steps.get(index));
                if (index + 1 < steps.size()) submit(load, steps, index + 1);
            } finally {
                inFlight.decrementAndGet();
            }
        });
    }

    private void deliver(Load load, String step) {
        Object listener = load.listener;
        if (listener == null) return;
        String event = step.equals("notReady") ? "failed" : step;
        if (event.equals("ready")) {
            // Ready before the listener hears it: its handler may ask to show at once.
            synchronized (this) {
                if (load.listener == null) return;
                readyByAd.computeIfAbsent(load.ad, ad -> new ArrayDeque<>()).addLast(load);
            }
        }
        VivoAdError error = null;
        if (event.equals("failed") && !(load.nullError && step.equals("failed"))) {
            error = step.equals("notReady")
                    ? new VivoAdError(NOT_READY_CODE, "no ad is ready to show")
                    : new VivoAdError(NO_FILL_CODE, "no fill");
        }
        if (event.equals("reward")) load.rewards.incrementAndGet();
        counts.get(load.kind)[indexOf(event)].incrementAndGet();
        delivered.incrementAndGet();
        threadsUsed.add(Thread.currentThread().getName());
        int atOnce = delivering.incrementAndGet();
        mostAtOnce.accumulateAndGet(atOnce, Math::max);
        boolean terminal = false;
        try {
            AdListenerEvents.Event declared = AdListenerEvents.of(load.kind.listenerType(), event);
            terminal = declared.endsLoad;
            declared.deliver(listener, load.view, error);
        } catch (Throwable failure) {
            failures.add(load.kind.scriptName() + "." + event + ": " + failure);
        } finally {
            delivering.decrementAndGet();
        }
        if (terminal) load.listener = null;
    }

    private static int indexOf(String event) {
        int index = EVENTS.indexOf(event);
        if (index < 0) throw new IllegalArgumentException("unknown event " + event);
        return index;
    }
}
