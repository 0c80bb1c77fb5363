package com.storelayer.storesim;

import java.lang.reflect.Proxy;
import java.util.Arrays;

/** How recorded argument values and types are written. */
final class Values {
    private Values() {}

    static String typeName(Class<?> type) {
        return type.isArray() ? type.getComponentType().getName() + "[]" : type.getName();
    }

    /**
     * Strings, numbers and booleans as Java writes them, int arrays as "[1, 2]", null as "null",
     * the layer's native listeners (reflection proxies or its generated listener classes) as
     * "proxy", ad errors by their code and message (what a failure is about) and other objects
     * by their class name.
     */
    static String render(Object value) {
        if (value == null) return "null";
        if (value instanceof String || value instanceof Number || value instanceof Boolean) {
            return value.toString();
        }
        if (value instanceof int[]) return Arrays.toString((int[]) value);
        if (Proxy.isProxyClass(value.getClass())
                || value.getClass().getName().startsWith("com.storelayer.bridge.Typed")) {
            return "proxy";
        }
        if (value instanceof com.vivo.mobilead.unified.base.VivoAdError) return value.toString();
        return value.getClass().getName();
    }
}
