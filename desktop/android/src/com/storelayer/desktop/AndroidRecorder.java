package com.storelayer.desktop;

import java.util.ArrayList;
import java.util.List;

/**
 * What the Android stand-ins were asked to do, in order, for tests and the simulator's
 * timeline: toasts shown, actions run on the UI thread, and failures that escaped a queued
 * UI action.
 */
public final class AndroidRecorder {
    private static final class ShownToast {
        final String text;
        final int duration;
        final String thread;

        ShownToast(String text, int duration, String thread) {
            this.text = text;
            this.duration = duration;
            this.thread = thread;
        }
    }

    private static final class UiRun {
        final String thread;
        final boolean inline;

        UiRun(String thread, boolean inline) {
            this.thread = thread;
            this.inline = inline;
        }
    }

    private static final List<ShownToast> toasts = new ArrayList<>();
    private static final List<UiRun> uiRuns = new ArrayList<>();
    private static final List<String> uncaught = new ArrayList<>();
    // The record order stamp and virtual time of each uncaught failure.
    private static final List<long[]> uncaughtStamps = new ArrayList<>();

    private AndroidRecorder() {}

    public static synchronized void clear() {
        toasts.clear();
        uiRuns.clear();
        uncaught.clear();
        uncaughtStamps.clear();
    }

    public static synchronized void recordToast(String text, int duration, String thread) {
        toasts.add(new ShownToast(text, duration, thread));
    }

    public static synchronized int toastCount() {
        return toasts.size();
    }

    public static synchronized String toastText(int index) {
        return toasts.get(index).text;
    }

    public static synchronized int toastDuration(int index) {
        return toasts.get(index).duration;
    }

    public static synchronized String toastThread(int index) {
        return toasts.get(index).thread;
    }

    /** One action started on the UI thread; inline when runOnUiThread ran it at once. */
    public static synchronized void recordUiRun(String thread, boolean inline) {
        uiRuns.add(new UiRun(thread, inline));
    }

    public static synchronized int uiRunCount() {
        return uiRuns.size();
    }

    public static synchronized String uiRunThread(int index) {
        return uiRuns.get(index).thread;
    }

    public static synchronized boolean uiRunInline(int index) {
        return uiRuns.get(index).inline;
    }

    public static synchronized void recordUncaught(String thread, Throwable failure) {
        uncaught.add(thread + ": " + failure);
        uncaughtStamps.add(new long[] {RecordOrder.next(), RecordOrder.virtualMillis()});
    }

    /** The RecordOrder stamp of an uncaught failure. */
    public static synchronized long uncaughtOrder(int index) {
        return uncaughtStamps.get(index)[0];
    }

    /** The store simulator's virtual time, in milliseconds, when the failure escaped. */
    public static synchronized long uncaughtMillis(int index) {
        return uncaughtStamps.get(index)[1];
    }

    public static synchronized int uncaughtCount() {
        return uncaught.size();
    }

    /** The thread name and the failure, as "thread: class: message". */
    public static synchronized String uncaught(int index) {
        return uncaught.get(index);
    }
}
