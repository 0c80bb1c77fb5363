package com.storelayer.storesim;

import java.util.Collections;
import java.util.List;

/**
 * One recorded call into the simulated SDK, or one listener event it delivered: the class (or
 * listener interface), the object it concerned, the method, the arguments as text with their
 * declared Java types, the thread it ran on and the simulator's virtual time in milliseconds.
 */
public final class SdkCall {
    private final String className;
    private final String target;
    private final String method;
    private final List<String> args;
    private final List<String> argTypes;
    private final String thread;
    private final long time;
    private final long order;

    SdkCall(String className, String target, String method, List<String> args,
            List<String> argTypes, String thread, long time, long order) {
        this.className = className;
        this.target = target;
        this.method = method;
        this.args = Collections.unmodifiableList(args);
        this.argTypes = Collections.unmodifiableList(argTypes);
        this.thread = thread;
        this.time = time;
        this.order = order;
    }

    /** The same record, as it happened on `onThread` at `atTime`, stamped `atOrder`. */
    SdkCall on(String onThread, long atTime, long atOrder) {
        return new SdkCall(className, target, method, args, argTypes, onThread, atTime, atOrder);
    }

    public String getClassName() {
        return className;
    }

    /** The bridge object ("BannerADShowBridge#1"), or "" for a static call. */
    public String getTarget() {
        return target;
    }

    public String getMethod() {
        return method;
    }

    public int argCount() {
        return args.size();
    }

    public String arg(int index) {
        return args.get(index);
    }

    public String argType(int index) {
        return argTypes.get(index);
    }

    public String getThread() {
        return thread;
    }

    public long getTime() {
        return time;
    }

    /** Its com.storelayer.desktop.RecordOrder stamp. */
    public long getOrder() {
        return order;
    }

    @Override
    public String toString() {
        StringBuilder text = new StringBuilder();
        text.append('[').append(time).append(" ms, ").append(thread).append("] ");
        text.append(className);
        if (!target.isEmpty()) text.append(' ').append(target);
        text.append('.').append(method).append('(');
        for (int i = 0; i < args.size(); i++) {
            if (i > 0) text.append(", ");
            text.append(argTypes.get(i)).append(' ').append(args.get(i));
        }
        return text.append(')').toString();
    }
}
