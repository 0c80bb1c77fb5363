package com.storelayer.storesim;

import android.app.Activity;
import android.view.View;
import com.vivo.mobilead.unified.base.VivoAdError;
import com.vivo.mobilead.unified.nativead.VivoNativeExpressView;
import java.util.EnumMap;
import java.util.List;
import java.util.Map;

/**
 * The life of the ads behind one ad bridge object: a load fills or fails after its latency, a
 * ready ad is shown once, a show with no ready ad fails, and destroying drops the ready ad and
 * every event still owed.
 */
public final class SimulatedAd {
    private static final Class<?>[] NO_TYPES = new Class<?>[0];

    private final AdKind kind;
    private final String bridgeClass;
    private final String id;

    // Guarded by StoreSimulator.LOCK.
    private int loadSerial;
    private AdListenerAdapter lastListener;
    private boolean ready;
    private Answer readyAnswer;
    private AdListenerAdapter readyListener;
    private Object readyView;
    // The ad on screen now, from its show to its end: what the player can close or click.
    private AdListenerAdapter shownListener;
    private Object shownView;
    // Owns the shown ad's play steps, so that closing it drops them and nothing else owed.
    private Object shownPlay;
    private static final Map<AdKind, SimulatedAd> SHOWN = new EnumMap<>(AdKind.class);

    public SimulatedAd(AdKind kind, Object bridge) {
        this.kind = kind;
        this.bridgeClass = bridge.getClass().getName();
        this.id = StoreSimulator.nextInstanceId(bridge.getClass().getSimpleName());
    }

    /** Records a call on the bridge object. */
    public void record(String method, Class<?>[] types, Object... args) {
        StoreSimulator.record(bridgeClass, id, method, types, args);
    }

    /**
     * A load for `listener`, an implementation of `listenerType`; with no listener nothing is
     * ever delivered. The bridge records its own LoadAD call first, with its parameter types.
     */
    public <L> void load(Activity activity, Class<L> listenerType, L listener) {
        AdDriver driver = StoreSimulator.adDriver();
        if (driver != null) {
            driver.load(this, kind, activity, listener);
            return;
        }
        load(activity, listener == null ? null : new AdListenerAdapter(listenerType, listener));
    }

    /** ShowAD of the bridge: recorded, then shown. */
    public void show() {
        record("ShowAD", NO_TYPES);
        AdDriver driver = StoreSimulator.adDriver();
        if (driver != null) {
            driver.show(this);
            return;
        }
        showReady();
    }

    /** DestroyAD of the bridge: recorded, then destroyed. */
    public void destroy() {
        record("DestroyAD", NO_TYPES);
        AdDriver driver = StoreSimulator.adDriver();
        if (driver != null) {
            driver.destroy(this);
            return;
        }
        destroyAll();
    }

    public AdKind kind() {
        return kind;
    }

    /** The bridge object's name in the records, e.g. "BannerADShowBridge#1". */
    public String id() {
        return id;
    }

    private void load(Activity activity, AdListenerAdapter listener) {
        Answer answer = StoreSimulator.nextAdAnswer(kind);
        synchronized (StoreSimulator.LOCK) {
            final int serial = ++loadSerial;
            ready = false;
            lastListener = listener;
            if (listener == null) return;
            switch (answer.what) {
                case FILL:
                case SHOW_FAILURE: {
                    Object view = viewFor(kind, activity);
                    schedule(answer.latencyMillis, listener, "ready", view, null, () -> {
                        synchronized (StoreSimulator.LOCK) {
                            if (serial != loadSerial) return;
                            ready = true;
                            readyAnswer = answer;
                            readyListener = listener;
                            readyView = view;
                        }
                    });
                    break;
                }
                case NO_FILL:
                    schedule(answer.latencyMillis, listener, "failed", null,
                            new VivoAdError(answer.code, answer.msg), null);
                    break;
                case NO_FILL_NULL:
                    schedule(answer.latencyMillis, listener, "failed", null, null, null);
                    break;
                default:
                    throw new IllegalStateException("not an ad answer: " + answer.what);
            }
        }
    }

    private void showReady() {
        synchronized (StoreSimulator.LOCK) {
            if (!ready) {
                if (lastListener != null) {
                    schedule(0, lastListener, "failed", null,
                            new VivoAdError(StoreSimulator.AD_NOT_READY_CODE,
                                    StoreSimulator.AD_NOT_READY_MSG),
                            null);
                }
                return;
            }
            ready = false;
            if (readyAnswer.what == Answer.What.SHOW_FAILURE) {
                schedule(0, readyListener, "failed", null,
                        new VivoAdError(readyAnswer.code, readyAnswer.msg), null);
                return;
            }
            List<PlayStep> steps = readyAnswer.play;
            shownListener = readyListener;
            shownView = readyView;
            shownPlay = new Object();
            SHOWN.put(kind, this);
            for (PlayStep step : steps) {
                schedule(shownPlay, step.offsetMillis, readyListener, step.event, readyView, null,
                        isEnd(step.event) ? this::forgetShown : null);
            }
        }
    }

    /** No ad is on screen: a new run starts (StoreSimulator.reset). */
    static void forgetAllShown() {
        synchronized (StoreSimulator.LOCK) {
            for (SimulatedAd ad : SHOWN.values()) {
                ad.shownListener = null;
                ad.shownView = null;
            }
            SHOWN.clear();
        }
    }

    private static boolean isEnd(String event) {
        return event.equals("close") || event.equals("skip") || event.equals("timeover");
    }

    private void forgetShown() {
        synchronized (StoreSimulator.LOCK) {
            shownListener = null;
            shownView = null;
            if (SHOWN.get(kind) == this) SHOWN.remove(kind);
        }
    }

    /**
     * The player acts on the ad of `kindName` on screen now, as a person taps it: "click"
     * clicks it; "close" ends it at once (a splash is skipped), and what its play still owed
     * (a reward not yet earned, its own end) is dropped. The event comes from the SDK thread
     * at the current time. Returns false when no ad of that kind is on screen.
     */
    public static boolean actOnShown(String kindName, String action) {
        AdKind kind = AdKind.byScriptName(kindName);
        synchronized (StoreSimulator.LOCK) {
            SimulatedAd ad = SHOWN.get(kind);
            if (ad == null || ad.shownListener == null) return false;
            AdListenerAdapter listener = ad.shownListener;
            Object view = ad.shownView;
            if (action.equals("click")) {
                ad.schedule(0, listener, "click", view, null, null);
                return true;
            }
            if (!action.equals("close")) throw new IllegalArgumentException("not an action: " + action);
            StoreSimulator.cancelOwnedBy(ad.shownPlay);
            ad.forgetShown();
            ad.schedule(0, listener, kind == AdKind.SPLASH ? "skip" : "close", view, null, null);
            return true;
        }
    }

    private void destroyAll() {
        synchronized (StoreSimulator.LOCK) {
            if (shownPlay != null) StoreSimulator.cancelOwnedBy(shownPlay);
            shownPlay = null;
        }
        forgetShown();
        synchronized (StoreSimulator.LOCK) {
            ++loadSerial;
            ready = false;
            readyAnswer = null;
            readyListener = null;
            readyView = null;
            StoreSimulator.cancelOwnedBy(this);
        }
    }

    /**
     * The view an ad of `kind` passes with its events: of the type its listener's ready event
     * takes, none where it takes none (the interstitials and videos).
     */
    public static View viewFor(AdKind kind, Activity activity) {
        Class<?> type = AdListenerEvents.of(kind.listenerType(), "ready").viewType();
        if (type == null) return null;
        if (type == VivoNativeExpressView.class) return new VivoNativeExpressView(activity);
        if (type == View.class) return new View(activity);
        throw new IllegalStateException("no simulated view of type " + type.getName());
    }

    /** Schedules one listener call; `before` runs on the SDK thread just ahead of it. */
    private void schedule(long latency, AdListenerAdapter listener, String event, Object view,
            VivoAdError error, Runnable before) {
        schedule(this, latency, listener, event, view, error, before);
    }

    /** The same, cancelled with `owner` (the ad, or its shown play). */
    private void schedule(Object owner, long latency, AdListenerAdapter listener, String event,
            Object view, VivoAdError error, Runnable before) {
        AdListenerEvents.Event declared = listener.event(event);
        Object[] args = declared.arguments(view, error);
        StoreSimulator.schedule(latency, owner, listener.listenerType(), id, declared.method,
                declared.parameterTypes(), args, () -> {
                    if (before != null) before.run();
                    listener.deliver(declared, view, error);
                });
    }
}
