package com.storelayer.test;

import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Calls a proxy's invocation handler directly with arguments that do not fit the method, as
 * reflection or a buggy caller could; the bridge must answer with a Java exception.
 */
public final class Misuse {
    private Misuse() {}

    private static Method listenerMethod(String name) {
        for (Method method : Listener.class.getMethods()) {
            if (method.getName().equals(name)) return method;
        }
        throw new IllegalArgumentException("no Listener." + name);
    }

    /** Invokes `method` of `listener` with `args`; returns what it threw, or null. */
    private static Throwable call(Object listener, Method method, Object[] args) {
        try {
            Proxy.getInvocationHandler(listener).invoke(listener, method, args);
            return null;
        } catch (Throwable t) {
            return t;
        }
    }

    /** One named misuse (or "fits", the correct call), its exception or null. */
    public static Throwable run(Object listener, String name) throws Exception {
        switch (name) {
            case "fits":
                return call(listener, listenerMethod("onEvent"), new Object[] {7, "seven"});
            case "too few":
                return call(listener, listenerMethod("onEvent"), new Object[] {7});
            case "no array":
                return call(listener, listenerMethod("onEvent"), null);
            case "too many":
                return call(listener, listenerMethod("onEvent"), new Object[] {7, "x", 9});
            case "Long for int":
                return call(listener, listenerMethod("onEvent"), new Object[] {7L, "x"});
            case "String for int":
                return call(listener, listenerMethod("onEvent"), new Object[] {"7", "x"});
            case "null for int":
                return call(listener, listenerMethod("onEvent"), new Object[] {null, "x"});
            case "Integer for String":
                return call(listener, listenerMethod("onEvent"), new Object[] {7, 8});
            case "Integer for boolean":
                return call(listener, listenerMethod("onFlag"), new Object[] {1});
            case "Integer for long":
                return call(listener, listenerMethod("onLong"), new Object[] {5});
            case "foreign method":
                return call(listener, Runnable.class.getMethod("run"), new Object[0]);
            default:
                throw new IllegalArgumentException("no misuse " + name);
        }
    }
}
