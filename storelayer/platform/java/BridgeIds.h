#pragma once

// Bridge internals: the Java classes and members the bridge uses itself, declared once. The
// cache struct (JniRuntime.h) and the lookups made when the bridge binds (JniRuntime.cpp) are
// both made from these lists, so an id cannot be declared without being looked up, or looked
// up without being released when binding fails.
//
// Only public members of public classes: Android hides everything else on platform classes.

// X(field, "dotted.ClassName")
#define STORE_BRIDGE_CLASSES(X)                                      \
    X(classLoader, "java.lang.ClassLoader")                          \
    X(classClass, "java.lang.Class")                                 \
    X(stringClass, "java.lang.String")                               \
    X(integerClass, "java.lang.Integer")                             \
    X(booleanClass, "java.lang.Boolean")                             \
    X(longClass, "java.lang.Long")                                   \
    X(floatClass, "java.lang.Float")                                 \
    X(doubleClass, "java.lang.Double")                               \
    X(shortClass, "java.lang.Short")                                 \
    X(byteClass, "java.lang.Byte")                                   \
    X(numberClass, "java.lang.Number")                               \
    X(systemClass, "java.lang.System")                               \
    X(noSuchFieldErrorClass, "java.lang.NoSuchFieldError")           \
    X(noSuchFieldExceptionClass, "java.lang.NoSuchFieldException")   \
    X(illegalArgumentClass, "java.lang.IllegalArgumentException")    \
    X(memberClass, "java.lang.reflect.Member")                       \
    X(methodClass, "java.lang.reflect.Method")                       \
    X(constructorClass, "java.lang.reflect.Constructor")             \
    X(fieldClass, "java.lang.reflect.Field")                         \
    X(handlerClass, "com.storelayer.bridge.NativeInvocationHandler") \
    X(nativeRunnableClass, "com.storelayer.bridge.NativeRunnable")   \
    X(cleanerClass, "com.storelayer.bridge.NativeCleaner")           \
    X(throwablesClass, "com.storelayer.bridge.Throwables")           \
    X(nativeExceptionClass, "com.storelayer.bridge.NativeException")

// X(field, classField, "name", "signature") for instance methods and constructors ("<init>").
#define STORE_BRIDGE_METHODS(X)                                                                    \
    X(loadClass, classLoader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")                \
    X(classGetName, classClass, "getName", "()Ljava/lang/String;")                                 \
    X(classGetMethods, classClass, "getMethods", "()[Ljava/lang/reflect/Method;")                  \
    X(classGetConstructors, classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;")   \
    X(classGetField, classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;")      \
    X(classGetMethod, classClass, "getMethod",                                                     \
      "(Ljava/lang/String;[Ljava/lang/Class;)Ljava/lang/reflect/Method;")                          \
    X(classIsPrimitive, classClass, "isPrimitive", "()Z")                                          \
    X(classGetModifiers, classClass, "getModifiers", "()I")                                        \
    X(memberGetModifiers, memberClass, "getModifiers", "()I")                                      \
    X(memberGetName, memberClass, "getName", "()Ljava/lang/String;")                               \
    X(memberGetDeclaringClass, memberClass, "getDeclaringClass", "()Ljava/lang/Class;")            \
    X(methodGetName, methodClass, "getName", "()Ljava/lang/String;")                               \
    X(methodGetParameterTypes, methodClass, "getParameterTypes", "()[Ljava/lang/Class;")           \
    X(methodGetReturnType, methodClass, "getReturnType", "()Ljava/lang/Class;")                    \
    X(methodGetModifiers, methodClass, "getModifiers", "()I")                                      \
    X(methodIsBridge, methodClass, "isBridge", "()Z")                                              \
    X(constructorGetParameterTypes, constructorClass, "getParameterTypes", "()[Ljava/lang/Class;") \
    X(fieldGetType, fieldClass, "getType", "()Ljava/lang/Class;")                                  \
    X(fieldGetModifiers, fieldClass, "getModifiers", "()I")                                        \
    X(numberIntValue, numberClass, "intValue", "()I")                                              \
    X(numberLongValue, numberClass, "longValue", "()J")                                            \
    X(numberFloatValue, numberClass, "floatValue", "()F")                                          \
    X(numberDoubleValue, numberClass, "doubleValue", "()D")                                        \
    X(booleanBooleanValue, booleanClass, "booleanValue", "()Z")                                    \
    X(illegalArgumentInit, illegalArgumentClass, "<init>", "(Ljava/lang/String;)V")                \
    X(nativeExceptionInit, nativeExceptionClass, "<init>", "(Ljava/lang/String;)V")

// X(field, classField, "name", "signature") for static methods.
#define STORE_BRIDGE_STATIC_METHODS(X)                                               \
    X(forName, classClass, "forName",                                                \
      "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;")               \
    X(integerValueOf, integerClass, "valueOf", "(I)Ljava/lang/Integer;")             \
    X(booleanValueOf, booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;")             \
    X(longValueOf, longClass, "valueOf", "(J)Ljava/lang/Long;")                      \
    X(floatValueOf, floatClass, "valueOf", "(F)Ljava/lang/Float;")                   \
    X(doubleValueOf, doubleClass, "valueOf", "(D)Ljava/lang/Double;")                \
    X(identityHashCode, systemClass, "identityHashCode", "(Ljava/lang/Object;)I")    \
    X(describeThrowable, throwablesClass, "describe",                                \
      "(Ljava/lang/Throwable;)[Ljava/lang/String;")                                  \
    X(createProxy, handlerClass, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;") \
    X(createRunnable, nativeRunnableClass, "create", "(J)Ljava/lang/Runnable;")
