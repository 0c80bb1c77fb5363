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
        Object result = invokeNative(handle, method, args);
        return result != null ? result : Defaults.of(method.getReturnType());
    }

    private native Object invokeNative(long handle, Method method, Object[] args);
}
