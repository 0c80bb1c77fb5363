package com.storelayer.storesim;

import android.app.Activity;
import android.os.Handler;
import android.os.Looper;
import com.storelayer.desktop.FrameGate;
import com.storelayer.desktop.RecordOrder;
import com.storelayer.host.HostActivity;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.PriorityQueue;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.FutureTask;

/**
 * The simulated store: what it answers to each kind of call, every call it received, and the
 * listener events it owes, each due at a virtual time.
 *
 * Nothing is delivered on its own. The host's frame loop calls advanceTo with the new virtual
 * time; every event due by then is delivered in deadline order (scheduling order on ties) on
 * the SDK thread "vivo-sdk" or, after deliverOnUiThread(true), on the Android UI thread, as a
 * real SDK does for some of its listeners. After each delivery advanceTo waits until the UI
 * thread is idle, so that work the listeners posted there has run (and whatever that work
 * scheduled is delivered too when it is due). The virtual time while an event is delivered is
 * its deadline.
 *
 * Scripted answers: each kind of call takes its scripted answers in order and keeps the last
 * one for every later call; before anything is scripted a kind has a default (login succeeds,
 * real name verified at 18, exit confirmed, ad SDK started, every ad fills and plays).
 */
public final class StoreSimulator {
    public static final String SDK_THREAD_NAME = "vivo-sdk";
    /** The error reported when ShowAD finds no ready ad. */
    public static final int AD_NOT_READY_CODE = 40210;
    public static final String AD_NOT_READY_MSG = "no ad is ready to show";

    // The defaults: what each kind of call answers before anything is scripted, and what a
    // scripted answer leaves out. Written here only; the scenario verbs read them.
    public static final int LOGIN_LATENCY_MS = 300; // login, its cancel and a logout
    public static final String LOGIN_USER_NAME = "vivo_player";
    public static final String LOGIN_UID = "10086001";
    public static final int REAL_NAME_LATENCY_MS = 200;
    public static final int REAL_NAME_AGE = 18;
    public static final int EXIT_LATENCY_MS = 1000;
    public static final int AD_INIT_LATENCY_MS = 100;
    public static final int AD_LATENCY_MS = 500; // a load's fill or failure

    /** The auth token of a login whose answer names none. */
    public static String loginToken(String uid) {
        return "token-" + uid;
    }

    /**
     * What a player who watches a shown ad of `kind` to its end does after the show, as
     * "event@ms ..." from ShowAD (the default play without its show@0); "" when such an ad
     * never ends on its own.
     */
    public static String watchedToTheEnd(String kind) {
        return AdKind.byScriptName(kind).watchedToTheEnd();
    }

    /** When an ad of `kind` watched to its end earns its reward, after ShowAD; -1: never. */
    public static long rewardAfterMillis(String kind) {
        return AdKind.byScriptName(kind).rewardAfterMillis();
    }

    static final Object LOCK = new Object();

    private static final ExecutorService SDK_THREAD = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, SDK_THREAD_NAME);
        thread.setDaemon(true);
        return thread;
    });

    private static final AnswerQueue account =
            new AnswerQueue(new Answer(Answer.What.LOGIN, LOGIN_LATENCY_MS)
                                    .texts(LOGIN_USER_NAME, LOGIN_UID, loginToken(LOGIN_UID)));
    private static final AnswerQueue realName = new AnswerQueue(
            new Answer(Answer.What.REAL_NAME, REAL_NAME_LATENCY_MS).flag(true).code(REAL_NAME_AGE));
    private static final AnswerQueue exit =
            new AnswerQueue(new Answer(Answer.What.EXIT_CONFIRM, EXIT_LATENCY_MS));
    private static final AnswerQueue adInit =
            new AnswerQueue(new Answer(Answer.What.SUCCESS, AD_INIT_LATENCY_MS));
    private static final Map<AdKind, AnswerQueue> ads = new EnumMap<>(AdKind.class);

    static {
        for (AdKind kind : AdKind.values()) {
            ads.put(kind, new AnswerQueue(new Answer(Answer.What.FILL, AD_LATENCY_MS)
                                                  .play(PlayStep.parse(kind, kind.defaultPlay()))));
        }
    }

    private static final PriorityQueue<Due> due = new PriorityQueue<>();
    private static final List<SdkCall> calls = new ArrayList<>();
    private static final List<SdkCall> deliveries = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();
    private static final Map<String, Integer> instanceCounts = new HashMap<>();
    private static final Map<String, String> failNext = new HashMap<>();
    // Scripted answers as calls took them, for the timeline.
    private static final List<SdkCall> taken = new ArrayList<>();
    private static String answerLabel = "";
    // What the last advanceTo reached; read it through current(), which knows frames that
    // skipped that call.
    private static long now;
    private static long sequence;
    private static volatile AdDriver adDriver;
    private static boolean onUiThread;

    private StoreSimulator() {}

    // ---- scripting -------------------------------------------------------------------------

    /**
     * Back to the defaults: time 0, nothing due, nothing recorded, default answers, delivery on
     * the SDK thread.
     */
    public static void reset() {
        SimulatedAd.forgetAllShown();
        synchronized (LOCK) {
            account.reset();
            realName.reset();
            exit.reset();
            adInit.reset();
            for (AnswerQueue queue : ads.values()) queue.reset();
            due.clear();
            calls.clear();
            deliveries.clear();
            failures.clear();
            instanceCounts.clear();
            failNext.clear();
            taken.clear();
            answerLabel = "";
            now = 0;
            RecordOrder.reset();
            FrameGate.reset();
            onUiThread = false;
        }
        adDriver = null;
    }

    /**
     * Hands every later ad load, show and destroy to `driver` instead of the scripted answers
     * (see AdDriver); null gives them back to the simulator. Reset clears it.
     */
    public static void driveAdsWith(AdDriver driver) {
        adDriver = driver;
    }

    static AdDriver adDriver() {
        return adDriver;
    }

    public static void answerLogin(String userName, String uid, String authToken, long latencyMs) {
        script(account, new Answer(Answer.What.LOGIN, latencyMs).texts(userName, uid, authToken));
    }

    public static void answerLoginCancel(long latencyMs) {
        script(account, new Answer(Answer.What.LOGIN_CANCEL, latencyMs));
    }

    public static void answerLogout(int code, long latencyMs) {
        script(account, new Answer(Answer.What.LOGOUT, latencyMs).code(code));
    }

    public static void answerRealName(boolean isRealName, int age, long latencyMs) {
        script(realName, new Answer(Answer.What.REAL_NAME, latencyMs).flag(isRealName).code(age));
    }

    public static void answerRealNameFailed(long latencyMs) {
        script(realName, new Answer(Answer.What.REAL_NAME_FAILED, latencyMs));
    }

    public static void answerExitConfirm(long latencyMs) {
        script(exit, new Answer(Answer.What.EXIT_CONFIRM, latencyMs));
    }

    public static void answerExitCancel(long latencyMs) {
        script(exit, new Answer(Answer.What.EXIT_CANCEL, latencyMs));
    }

    /** The exit dialog is left open: neither listener method is called. */
    public static void answerExitNone() {
        script(exit, new Answer(Answer.What.NONE, 0));
    }

    public static void answerAdInitSuccess(long latencyMs) {
        script(adInit, new Answer(Answer.What.SUCCESS, latencyMs));
    }

    public static void answerAdInitFailure(int code, String msg, long latencyMs) {
        script(adInit, new Answer(Answer.What.FAILURE, latencyMs).code(code).msg(msg));
    }

    /** The start-up fails and the SDK passes a null error object. */
    public static void answerAdInitNullFailure(long latencyMs) {
        script(adInit, new Answer(Answer.What.FAILURE_NULL, latencyMs));
    }

    /**
     * A load fills after `latencyMs`; after ShowAD the player does what `play` says, as
     * "event@ms" steps counted from ShowAD: show, click, close, and per kind skip and timeover
     * (splash) or reward (rewardVideo). "" means the player never sees it.
     */
    public static void answerAdFill(String kind, long latencyMs, String play) {
        AdKind adKind = AdKind.byScriptName(kind);
        script(ads.get(adKind),
                new Answer(Answer.What.FILL, latencyMs).play(PlayStep.parse(adKind, play)));
    }

    /** A load fills, and showing it fails at once with this error. */
    public static void answerAdShowFailure(String kind, long latencyMs, int code, String msg) {
        script(ads.get(AdKind.byScriptName(kind)),
                new Answer(Answer.What.SHOW_FAILURE, latencyMs).code(code).msg(msg));
    }

    /** A load fails after `latencyMs` with this error. */
    public static void answerAdNoFill(String kind, int code, String msg, long latencyMs) {
        script(ads.get(AdKind.byScriptName(kind)),
                new Answer(Answer.What.NO_FILL, latencyMs).code(code).msg(msg));
    }

    /** A load fails and the SDK passes a null error object. */
    public static void answerAdNullError(String kind, long latencyMs) {
        script(ads.get(AdKind.byScriptName(kind)), new Answer(Answer.What.NO_FILL_NULL, latencyMs));
    }

    /** Listener events from now on arrive on the Android UI thread (true) or the SDK thread. */
    public static void deliverOnUiThread(boolean uiThread) {
        synchronized (LOCK) {
            onUiThread = uiThread;
        }
    }

    private static void script(AnswerQueue queue, Answer answer) {
        synchronized (LOCK) {
            queue.script(answer.label(answerLabel));
        }
    }

    /** What the answers scripted from now on are called in the records ("" for none). */
    public static void labelAnswers(String label) {
        synchronized (LOCK) {
            answerLabel = label == null ? "" : label;
        }
    }

    /**
     * From now on every load of `kind` with no written answer queued draws its answer when it
     * comes: it fills with probability `fillRate` (then plays `play`), else fails with
     * `code`/`msg`, each after a latency from [latencyLo, latencyHi], from a generator seeded
     * with `seed`.
     */
    public static void modelAdFill(String kind, double fillRate, long latencyLo, long latencyHi,
            String play, int code, String msg, long seed) {
        AdKind adKind = AdKind.byScriptName(kind);
        synchronized (LOCK) {
            Answer fill = new Answer(Answer.What.FILL, 0).play(PlayStep.parse(adKind, play))
                                  .label(answerLabel + ": fills");
            Answer failure = new Answer(Answer.What.NO_FILL, 0).code(code).msg(msg)
                                     .label(answerLabel + ": no fill");
            ads.get(adKind).model(
                    new AnswerModel(fillRate, latencyLo, latencyHi, fill, failure, seed));
        }
    }

    /**
     * A model for a base SDK answer: each later call of `which` with no written answer queued
     * draws the good answer with probability `rate`, else the other, after a latency from
     * [latencyLo, latencyHi]. "login": a login as the defaults give it, else a cancel;
     * "realName": verified, else unverified (`code`: the age); "adInit": a start-up, else a
     * failure with `code`/`msg`.
     */
    public static void modelBase(String which, double rate, long latencyLo, long latencyHi,
            int code, String msg, long seed) {
        synchronized (LOCK) {
            Answer good;
            Answer other;
            AnswerQueue queue;
            String[] says;
            switch (which) {
                case "login":
                    good = new Answer(Answer.What.LOGIN, 0)
                                   .texts(LOGIN_USER_NAME, LOGIN_UID, loginToken(LOGIN_UID));
                    other = new Answer(Answer.What.LOGIN_CANCEL, 0);
                    queue = account;
                    says = new String[] {"logs in", "cancels"};
                    break;
                case "realName":
                    good = new Answer(Answer.What.REAL_NAME, 0).flag(true).code(code);
                    other = new Answer(Answer.What.REAL_NAME, 0).flag(false).code(code);
                    queue = realName;
                    says = new String[] {"verified", "unverified"};
                    break;
                case "adInit":
                    good = new Answer(Answer.What.SUCCESS, 0);
                    other = new Answer(Answer.What.FAILURE, 0).code(code).msg(msg);
                    queue = adInit;
                    says = new String[] {"starts", "fails"};
                    break;
                default:
                    throw new IllegalArgumentException(which);
            }
            good.label(answerLabel + ": " + says[0]);
            other.label(answerLabel + ": " + says[1]);
            queue.model(new AnswerModel(rate, latencyLo, latencyHi, good, other, seed));
        }
    }

    /** The answers written and never taken, by their labels, in the order written per call. */
    public static int unusedCount() {
        return unusedAnswers().size();
    }

    public static String unused(int index) {
        return unusedAnswers().get(index);
    }

    private static List<String> unusedAnswers() {
        synchronized (LOCK) {
            List<String> labels = new ArrayList<>();
            labels.addAll(account.unused());
            labels.addAll(realName.unused());
            labels.addAll(exit.unused());
            labels.addAll(adInit.unused());
            for (AnswerQueue queue : ads.values()) labels.addAll(queue.unused());
            labels.removeIf(String::isEmpty);
            return labels;
        }
    }

    public static int takenCount() {
        synchronized (LOCK) {
            return taken.size();
        }
    }

    public static SdkCall taken(int index) {
        synchronized (LOCK) {
            return taken.get(index);
        }
    }

    // Notes which call took a scripted answer; the defaults go unnoted.
    private static Answer take(String call, Answer answer) {
        if (!answer.label.isEmpty()) {
            taken.add(new SdkCall("StoreAnswers", "", call, java.util.Arrays.asList(answer.label),
                    java.util.Arrays.asList("java.lang.String"), Thread.currentThread().getName(),
                    current(), RecordOrder.next()));
        }
        return answer;
    }

    // ---- virtual time ----------------------------------------------------------------------

    /**
     * Delivers every event due by `virtualMillis`, in deadline order, on the SDK thread, and
     * returns once they and the UI-thread work they caused are done. Must not be called on the
     * SDK thread or the UI thread. Time never goes back: an earlier time delivers nothing.
     */
    public static void advanceTo(long virtualMillis) {
        if (SDK_THREAD_NAME.equals(Thread.currentThread().getName())) {
            throw new IllegalStateException("advanceTo called on the SDK thread");
        }
        if (Looper.getMainLooper().isCurrentThread()) {
            throw new IllegalStateException("advanceTo called on the UI thread");
        }
        awaitUiIdle();
        RecordOrder.boundary();
        while (true) {
            Due next;
            synchronized (LOCK) {
                next = due.peek();
                if (next == null || next.deadline > virtualMillis) {
                    now = Math.max(now, virtualMillis);
                    RecordOrder.setVirtualMillis(now);
                    return;
                }
                due.poll();
                publishDue();
                now = Math.max(now, next.deadline);
                RecordOrder.setVirtualMillis(now);
            }
            deliver(next);
            awaitUiIdle();
            // Only this thread runs now: what the caller does next is ordered after it all.
            RecordOrder.boundary();
        }
    }

    /** Waits until the UI thread has nothing left to run. */
    public static void awaitIdle() {
        awaitUiIdle();
    }

    public static long now() {
        synchronized (LOCK) {
            return current();
        }
    }

    public static int pendingCount() {
        synchronized (LOCK) {
            return due.size();
        }
    }

    /** The deadline of the earliest undelivered event, or -1 when nothing is due. */
    public static long nextDeadline() {
        synchronized (LOCK) {
            Due next = due.peek();
            return next == null ? -1 : next.deadline;
        }
    }

    // ---- records ---------------------------------------------------------------------------

    public static int callCount() {
        synchronized (LOCK) {
            return calls.size();
        }
    }

    public static SdkCall call(int index) {
        synchronized (LOCK) {
            return calls.get(index);
        }
    }

    /** Listener events delivered so far, in delivery order. */
    public static int deliveryCount() {
        synchronized (LOCK) {
            return deliveries.size();
        }
    }

    public static SdkCall delivery(int index) {
        synchronized (LOCK) {
            return deliveries.get(index);
        }
    }

    /** Exceptions that listener methods threw back at the SDK, as "method: exception". */
    public static int failureCount() {
        synchronized (LOCK) {
            return failures.size();
        }
    }

    public static String failure(int index) {
        synchronized (LOCK) {
            return failures.get(index);
        }
    }

    /** Everything recorded, one line per call or delivery, in the order it happened. */
    public static String describe() {
        synchronized (LOCK) {
            StringBuilder text = new StringBuilder();
            for (SdkCall call : calls) text.append("call     ").append(call).append('\n');
            for (SdkCall event : deliveries) text.append("delivery ").append(event).append('\n');
            return text.toString();
        }
    }

    // ---- used by the simulated SDK classes --------------------------------------------------

    /** Records a call with its declared parameter types. */
    static void record(String className, String target, String method, Class<?>[] types,
            Object... args) {
        SdkCall call = makeRecord(className, target, method, types, args);
        String failure;
        synchronized (LOCK) {
            calls.add(call);
            failure = failNext.remove(method);
        }
        if (failure != null) throw new IllegalStateException(failure);
    }

    /** The next call of `method` (any class) is recorded and then throws with `message`. */
    public static void failNextCall(String method, String message) {
        synchronized (LOCK) {
            failNext.put(method, message);
        }
    }

    static Answer nextAnswer(String what) {
        synchronized (LOCK) {
            switch (what) {
                case "account":
                    return take("InitBaseSDK", account.next());
                case "realName":
                    return take("RealNameInfo", realName.next());
                case "exit":
                    return take("ExitGame", exit.next());
                case "adInit":
                    return take("InitADSDK", adInit.next());
                default:
                    throw new IllegalArgumentException(what);
            }
        }
    }

    static Answer nextAdAnswer(AdKind kind) {
        synchronized (LOCK) {
            return take(kind.scriptName() + " LoadAD", ads.get(kind).next());
        }
    }

    static String nextInstanceId(String simpleName) {
        synchronized (LOCK) {
            int count = instanceCounts.getOrDefault(simpleName, 0) + 1;
            instanceCounts.put(simpleName, count);
            return simpleName + "#" + count;
        }
    }

    /**
     * Schedules a listener call `latencyMillis` after now. `owner` lets a destroyed ad drop
     * what it still owes; `listener` and the rest describe the call for the records.
     */
    static void schedule(long latencyMillis, Object owner, Class<?> listener, String target,
            String method, Class<?>[] types, Object[] args, Runnable action) {
        synchronized (LOCK) {
            due.add(new Due(current() + latencyMillis, sequence++, owner,
                    makeRecord(listener.getName(), target, method, types, args, "", 0, 0),
                    action));
            publishDue();
        }
    }

    static void cancelOwnedBy(Object owner) {
        synchronized (LOCK) {
            due.removeIf(event -> event.owner == owner);
            publishDue();
        }
    }

    // ---- internals -------------------------------------------------------------------------

    private static final class Due implements Comparable<Due> {
        final long deadline;
        final long order;
        final Object owner;
        final SdkCall template;
        final Runnable action;

        Due(long deadline, long order, Object owner, SdkCall template, Runnable action) {
            this.deadline = deadline;
            this.order = order;
            this.owner = owner;
            this.template = template;
            this.action = action;
        }

        @Override
        public int compareTo(Due other) {
            if (deadline != other.deadline) return Long.compare(deadline, other.deadline);
            return Long.compare(order, other.order);
        }
    }

    private static void deliver(Due event) {
        Runnable delivery = () -> {
            synchronized (LOCK) {
                deliveries.add(event.template.on(
                        Thread.currentThread().getName(), current(), RecordOrder.next()));
            }
            event.action.run();
        };
        boolean uiThread;
        synchronized (LOCK) {
            uiThread = onUiThread;
        }
        Future<?> done;
        if (uiThread) {
            // What a listener throws is the SDK's to see, on either thread.
            FutureTask<Void> task = new FutureTask<>(delivery, null);
            new Handler(Looper.getMainLooper()).post(task);
            done = task;
        } else {
            done = SDK_THREAD.submit(delivery);
        }
        try {
            done.get();
        } catch (ExecutionException e) {
            synchronized (LOCK) {
                failures.add(event.template.getMethod() + ": " + e.getCause());
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException("interrupted while delivering " + event.template, e);
        }
    }

    /**
     * The store's time: what the last advanceTo reached, or the time of a later frame that
     * skipped its call (FrameGate), whichever is later. Under LOCK.
     */
    private static long current() {
        return Math.max(now, FrameGate.frameMillis());
    }

    /** Tells the host's frame loop the earliest deadline now. Under LOCK. */
    private static void publishDue() {
        Due next = due.peek();
        FrameGate.storeDue(next == null ? Long.MAX_VALUE : next.deadline);
    }

    private static void awaitUiIdle() {
        try {
            com.storelayer.desktop.AndroidDevice.waitIdle();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            throw new IllegalStateException("interrupted while waiting for the UI thread", e);
        }
    }

    private static SdkCall makeRecord(String className, String target, String method,
            Class<?>[] types, Object[] args) {
        String thread = Thread.currentThread().getName();
        synchronized (LOCK) {
            return makeRecord(className, target, method, types, args, thread, current(),
                    RecordOrder.next());
        }
    }

    private static SdkCall makeRecord(String className, String target, String method,
            Class<?>[] types, Object[] args, String thread, long time, long order) {
        if (types.length != args.length) {
            throw new IllegalArgumentException(method + ": types and arguments differ in number");
        }
        List<String> values = new ArrayList<>();
        List<String> typeNames = new ArrayList<>();
        for (int i = 0; i < args.length; i++) {
            values.add(Values.render(args[i]));
            typeNames.add(Values.typeName(types[i]));
        }
        return new SdkCall(className, target, method, values, typeNames, thread, time, order);
    }
}
