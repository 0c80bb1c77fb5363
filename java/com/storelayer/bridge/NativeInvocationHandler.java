package com.storelayer.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * Invocation handler of a Java interface implemented by a native object. Every interface call
 * goes to the native side with the native handle; equals, hashCode and toString are answered
 * here. A method the native object does not bind answers the default value of its return type.
 */
public final class NativeInvocationHandler implements InvocationHandler {
    private final long handle;
    private final String interfaceName;

    private NativeInvocationHandler(long handle, String interfaceName) {
        this.handle = handle;
        this.interfaceName = interfaceName;
    }

    /** A new object implementing the interface, served by the native handle. */
    static Object create(Class<?> iface, long handle) {
        NativeInvocationHandler handler = new NativeInvocationHandler(handle, iface.getName());
        Object proxy =
                Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, handler);
        // The handler, not the proxy, is what the cleaner watches: the native call keeps the
        // handler reachable while it runs, so the handle is never released under a running call.
        NativeCleaner.register(handler, handle);
        return proxy;
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) throws Throwable {
        if (method.getDeclaringClass() == Object.class) {
            String name = method.getName();
            if (name.equals("equals")) {
                return proxy == args[0];
            }
            if (name.equals("hashCode")) {
                return System.identityHashCode(proxy);
            }
            if (name.equals("toString")) {
                return interfaceName + "@" + Integer.toHexString(System.identityHashCode(proxy));
            }
        }
        // The native side learns each argument's box class from `kinds` and the primitive
        // values from `values`, so it needs no call back into Java to check or unbox them.
        int count = args == null ? 0 : args.length;
        long kinds = 0;
        long[] values = null;
        for (int i = 0; i < count && i < MAX_KINDS; i++) {
            Object arg = args[i];
            long kind;
            long value = 0;
            if (arg == null) {
                kind = KIND_NULL;
            } else if (arg instanceof Integer) {
                kind = KIND_INT;
                value = ((Integer) arg).intValue();
            } else if (arg instanceof Boolean) {
                kind = KIND_BOOLEAN;
                value = ((Boolean) arg).booleanValue() ? 1 : 0;
            } else if (arg instanceof Long) {
                kind = KIND_LONG;
                value = ((Long) arg).longValue();
            } else if (arg instanceof Float) {
                kind = KIND_FLOAT;
                value = Float.floatToRawIntBits(((Float) arg).floatValue());
            } else if (arg instanceof Double) {
                kind = KIND_DOUBLE;
                value = Double.doubleToRawLongBits(((Double) arg).doubleValue());
            } else if (arg instanceof String) {
                kind = KIND_STRING;
            } else {
                kind = KIND_OTHER;
            }
            if (kind >= KIND_INT && kind <= KIND_DOUBLE) {
                if (values == null) values = new long[Math.min(count, MAX_KINDS)];
                values[i] = value;
            }
            kinds |= kind << (4 * i);
        }
        Object result = invokeNative(handle, method, args, count, kinds, values);
        return result != null ? result : Defaults.of(method.getReturnType());
    }

    // Argument kinds, four bits each in `kinds`; the native side reads the same numbers.
    private static final int MAX_KINDS = 16;
    private static final long KIND_NULL = 0;
    private static final long KIND_INT = 1;
    private static final long KIND_BOOLEAN = 2;
    private static final long KIND_LONG = 3;
    private static final long KIND_FLOAT = 4;
    private static final long KIND_DOUBLE = 5;
    private static final long KIND_STRING = 6;
    private static final long KIND_OTHER = 7;

    private native Object invokeNative(
            long handle, Method method, Object[] args, int count, long kinds, long[] values);
}
