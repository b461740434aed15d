package corpus;

import java.lang.annotation.Retention;
import java.lang.annotation.RetentionPolicy;

@Retention(RetentionPolicy.RUNTIME)
public @interface TopAnnotation {
  String value() default "";
  int[] codes() default {1, 2};
}
