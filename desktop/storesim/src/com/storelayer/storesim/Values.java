package com.storelayer.storesim;

import com.vivo.mobilead.unified.base.VivoAdError;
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
     * "proxy", an ad failure by its code and message (what a designer tunes against) and other
     * objects by their class name.
     */
    static String render(Object value) {
        if (value == null) return "null";
        if (value instanceof String || value instanceof Number || value instanceof Boolean) {
            return value.toString();
        }
        if (value instanceof int[]) return Arrays.toString((int[]) value);
        if (value instanceof VivoAdError) {
            VivoAdError error = (VivoAdError) value;
            return "VivoAdError(code=" + error.getCode() + ", msg=" + error.getMsg() + ")";
        }
        if (Proxy.isProxyClass(value.getClass())
                || value.getClass().getName().startsWith("com.storelayer.bridge.Typed")) {
            return "proxy";
        }
        return value.getClass().getName();
    }
}
